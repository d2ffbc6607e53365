-- The caretakers of an occupant, shaped for printing: the occupant reports
-- and the grave reports both list them. (The occupants of a grave and the
-- contacts of a deed, which these reports also read, come with the grave
-- reports' procedures.)

SET TERM ^ ;

-- The contacts who look after an occupant, with their role.
create procedure QV_RPT_CEMOCC_CARETAKERS_EXEC (OCC_CEMCODE varchar(10), OCC_IDNBR integer,
                                               OCC_LEVEL integer)
returns (CARETAKER_ID integer, CONTACT_ID integer, FULLNAME varchar(120), LAST_NAME varchar(60),
         FIRST_NAME varchar(60), SUFFIX varchar(10), SORTNAME varchar(200),
         ADDRESS1 varchar(36), ADDRESS2 varchar(36), CITY varchar(36), STATE varchar(6),
         ZIPCODE varchar(10), PHONE varchar(13), EMAIL varchar(72),
         RELATIONSHIPTOOCCUPANT varchar(36), RELATIONSHIPTOOWNER varchar(36),
         ROLE_NAME varchar(60))
as
begin
  for select t.CARETAKER_ID, c.CONTACT_ID,
             trim(coalesce(c.FIRST_NAME, '') || ' ' || coalesce(c.LAST_NAME, '')), c.LAST_NAME, c.FIRST_NAME, c.SUFFIX,
             trim(coalesce(c.LAST_NAME, '')) || iif(trim(coalesce(c.FIRST_NAME, '')) = '', '', ', ' || trim(c.FIRST_NAME)),
             c.ADDRESS1, c.ADDRESS2, c.CITY, c.STATE, c.ZIPCODE, c.PHONE, c.EMAIL,
             t.RELATIONSHIPTOOCCUPANT, t.RELATIONSHIPTOOWNER, r.ROLE_NAME
        from QV_CARETAKERS t
        join QV_CONTACTS c on c.CONTACT_ID = t.CONTACT_ID
        left join QV_ROLES r on r.ROLE_ID = t.ROLE_ID
       where t.OCCCEMCODE = :OCC_CEMCODE and t.OCCIDNBR = :OCC_IDNBR and t.OCCLEVEL = :OCC_LEVEL
       order by t.CARETAKER_ID
      into :CARETAKER_ID, :CONTACT_ID, :FULLNAME, :LAST_NAME, :FIRST_NAME, :SUFFIX, :SORTNAME, :ADDRESS1,
           :ADDRESS2, :CITY, :STATE, :ZIPCODE, :PHONE, :EMAIL, :RELATIONSHIPTOOCCUPANT,
           :RELATIONSHIPTOOWNER, :ROLE_NAME
  do
    suspend;
end^

SET TERM ; ^

commit;
